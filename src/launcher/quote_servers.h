#pragma once
// Where the quote servers are: the address (scheme, host, port and path) of servers I, II and III,
// and of the fundamentals service,
// kept in a small file of their own in the program folder, "\QuoteServerAddresses.txt", as key
// line / value line pairs. Servers 4 and 5 use the addresses of servers III and I. Nothing is set
// by default: a download from a server without an address requests nothing.
#include <QString>

struct QuoteServerAddresses {
    QString ServerI;
    QString ServerII;
    QString ServerIII;
    // The fundamentals service: one page per symbol under its path "/p/".
    QString Fundamentals{};
};

QString quoteServerAddressFile();
// The addresses the file holds; a missing file or key gives an empty address.
QuoteServerAddresses readQuoteServerAddresses();
// Replaces the file as a whole; false when it cannot be written.
bool writeQuoteServerAddresses(const QuoteServerAddresses& addresses);
