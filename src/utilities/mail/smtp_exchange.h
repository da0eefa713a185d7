#pragma once
// The SMTP exchange of one message, the send window without its widgets: it connects to the
// mailer's server, answers each complete server reply with the next command, and hands the
// outcome back through the mailer's flags and status line. It lives as long as the program; the
// send window is a view of it.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

class Mailer;
class TcpClient;

// What the send window shows of the exchange; told after every change.
class SmtpExchangeView {
public:
    virtual ~SmtpExchangeView() = default;
    virtual void exchangeChanged() = 0;
};

// The text after "354": the header lines, the empty line, the body with every line that begins
// with "." doubled and every bare LF made CR LF, and the line holding only ".".
QByteArray smtpMessageData(const QString& from, const QString& to, const QString& subject,
                           const QString& body);
// True when the text holds CR, LF or NUL, which would end a command or header line early.
bool holdsLineBreak(const QString& text);

class SmtpExchange {
public:
    explicit SmtpExchange(Mailer& mailer);
    ~SmtpExchange();
    static SmtpExchange& instance();

    // The server's port (the SMTP port unless a test names another).
    quint16 port = 25;

    enum class SocketKind { Tcp, Udp };
    // SetSocketProtocol: "sckTCPProtocol" sets the socket to TCP, "sckUDPProtocol" to UDP; any
    // other text changes nothing.
    void SetSocketProtocol(const QString& RefSocketProtocolString);
    SocketKind socketKind() const { return socketKind_; }

    int16_t ReplyCounter = 0;
    QString ReplyCode;
    QString ReceivedData;

    // Load: starts the exchange with the mailer's present variables; the window counts as open.
    void start();
    // Stop Process: ends the connection; Cancel becomes usable; the window stays open.
    void cmdStopMailingProcess_Click();
    // The user's Stop Process: also ends the send run the message belongs to.
    void stopByUser();
    // Cancel: ends the connection, tells the mailer the send is over, shows the mailer, closes.
    void cmdClosePelmoraMailerSendForm_Click();
    // Close All: ends the connection and the send run.
    void closeAll();
    // AddStatusLine: the status box's text gets CR LF and the line.
    void AddStatusLine(const QString& text);

    const QString& statusText() const { return statusText_; }
    bool isOpen() const { return open_; }
    bool stopEnabled() const { return stopEnabled_; }
    bool cancelEnabled() const { return cancelEnabled_; }
    bool socketClosed() const;
    const QString& host() const { return host_; }
    // Counts the exchanges started, so that a view knows a new one from the last.
    int runNumber() const { return runNumber_; }
    void setView(SmtpExchangeView* view) { view_ = view; }
    SmtpExchangeView* view() const { return view_; }

private:
    void connected();
    void dataArrived(const QByteArray& bytes);
    void handleReply(const QString& reply);
    void closedByPeer();
    // A reply line over 512 bytes (or a reply past any real one's size) fails the message.
    void replyTooLong();
    void connectionFailed(const QString& why);
    void SmtpSendNextCommand();
    void send(const QString& text);
    void sendBytes(const QByteArray& bytes);
    // A reply or a failure that ends the message unsent.
    void failMessage(const QString& statusLine, const QString& mailerText);
    void runTimeError();
    bool expected(const QString& code) const;
    void changed();

    Mailer& mailer_;
    std::unique_ptr<TcpClient> socket_;
    QString host_;
    QString statusText_;
    QByteArray pending_;      // received bytes not yet making a complete reply
    qsizetype scanFrom_ = 0;  // where the search for the next line end goes on in pending_
    qsizetype lineStart_ = 0; // where the line not yet complete begins in pending_
    bool open_ = false;
    bool stopEnabled_ = false;
    bool cancelEnabled_ = true;
    bool sent_ = false;
    int runNumber_ = 0;
    SocketKind socketKind_ = SocketKind::Tcp;
    SmtpExchangeView* view_ = nullptr;
};

inline SmtpExchange& smtpExchange() {
    return SmtpExchange::instance();
}
