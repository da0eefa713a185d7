#pragma once
// The desk calculator's state machine over the text of its readout: four operations, percent,
// clear and clear entry.
#include <QString>

class Calculator {
public:
    Calculator() { load(); }

    const QString& readout() const { return readout_; }
    // Keys by their captions: "0" to "9", ".", "+", "-", "X", "/", "=", "%", "C", "CE". False for
    // an unknown key.
    bool press(const QString& key);
    // Set when the last key asked to divide by zero; the window shows "Can't divide by zero".
    bool divideByZero() const { return divideByZero_; }

private:
    // An operand is the readout's text until a calculation makes it a number.
    struct Operand {
        bool isText = true;
        QString text = QStringLiteral("0");
        double number = 0;
        double value() const;
        QString shown() const;
    };

    void load();
    void digit(int d);
    void decimalKey();
    void operatorKey(const QString& k);
    void percentKey();

    QString readout_;
    Operand first_, second_;
    bool decimalMode_ = false;
    int operandCount_ = 0;
    QString lastInputKind_;
    QString pendingOperator_;
    QString readoutSnapshot_;
    bool divideByZero_ = false;
};
