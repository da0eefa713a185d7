/*
 * Runs the calculator as a state machine keyed by lastInputKind_. Digits and the separator build
 * the readout text; operators count operands and, on the second operand, apply the pending
 * operator to the first, leaving the result as the new first operand. The readout always keeps its
 * separator: whole digits go in front of it, and after a "." press the fractional digits go behind
 * it. A minus pressed where no number has been typed yet becomes a sign instead of an operator.
 */
#include "utilities/desktools/calculator.h"
#include "platform/vbtext.h"

namespace {
const QChar kSeparator = QLatin1Char('.');
}

double Calculator::Operand::value() const {
    // A readout holding no number (a lone "-") counts as 0.
    return isText ? vb::val(text) : number;
}

QString Calculator::Operand::shown() const {
    return isText ? text : vb::cstr(number);
}

// Resets input state only; the operands survive, so the "C" key clears them itself before calling
// this.
void Calculator::load() {
    decimalMode_ = false;
    operandCount_ = 0;
    lastInputKind_ = QStringLiteral("NONE");
    pendingOperator_ = QStringLiteral(" ");
    readout_ = QStringLiteral("0.");
}

bool Calculator::press(const QString& key) {
    // Cleared on every key, so the flag reports only the key just pressed.
    divideByZero_ = false;
    if (key.size() == 1 && key[0].isDigit()) {
        digit(key[0].digitValue());
    } else if (key == QLatin1String(".")) {
        decimalKey();
    } else if (key == QLatin1String("C")) {
        readout_ = QStringLiteral("0.");
        first_ = Operand{false, {}, 0};
        second_ = Operand{false, {}, 0};
        load();
    } else if (key == QLatin1String("CE")) {
        readout_ = QStringLiteral("0.");
        decimalMode_ = false;
        // Operands and the pending operator are kept; the kind "CE" makes the next digit start a
        // fresh readout and stops an operator pressed next from counting the cleared readout as an
        // operand.
        lastInputKind_ = QStringLiteral("CE");
    } else if (key == QLatin1String("%")) {
        percentKey();
    } else if (key == QLatin1String("+") || key == QLatin1String("-") || key == QLatin1String("X") ||
               key == QLatin1String("/") || key == QLatin1String("=")) {
        operatorKey(key);
    } else {
        // An unknown key changes no state apart from the cleared divide flag.
        return false;
    }
    return true;
}

void Calculator::digit(int d) {
    // Any input other than digits and the separator ends the number being typed, so this digit
    // starts a new readout.
    if (lastInputKind_ != QLatin1String("NUMS")) {
        readout_ = QString(kSeparator);
        decimalMode_ = false;
    }
    const QString digitText = QString::number(d);
    if (decimalMode_) {
        readout_ += digitText;
    } else {
        const qsizetype sep = readout_.indexOf(kSeparator);
        // Whole digits go before the separator: "12." then 3 gives "12" + "3" + "." = "123.".
        readout_ = (sep < 0 ? readout_ : readout_.left(sep)) + digitText + kSeparator;
    }
    // A sign typed before the digits: the readout was restarted above, so 5 gives "5." and then
    // "-5.".
    if (lastInputKind_ == QLatin1String("NEG")) readout_ = QLatin1Char('-') + readout_;
    lastInputKind_ = QStringLiteral("NUMS");
}

void Calculator::decimalKey() {
    // A number being typed is kept ("12." stays, and later digits give "12.5"); otherwise the
    // readout starts as "0.", or as "-0." after a sign.
    if (lastInputKind_ == QLatin1String("NEG"))
        readout_ = QStringLiteral("-0.");
    else if (lastInputKind_ != QLatin1String("NUMS"))
        readout_ = QStringLiteral("0.");
    decimalMode_ = true;
    lastInputKind_ = QStringLiteral("NUMS");
}

void Calculator::operatorKey(const QString& k) {
    readoutSnapshot_ = readout_;
    // Only a freshly typed number adds an operand, so two operators in a row just replace the
    // pending one.
    if (lastInputKind_ == QLatin1String("NUMS")) ++operandCount_;
    if (operandCount_ == 0) {
        // No number yet: a minus puts a sign on the readout, turning "0." into "-0."; other
        // operators only become pending.
        if (k == QLatin1String("-") && lastInputKind_ != QLatin1String("NEG")) {
            readout_ = QLatin1Char('-') + readout_;
            lastInputKind_ = QStringLiteral("NEG");
        }
    } else if (operandCount_ == 1) {
        // A readout that holds no number yet (a lone "-") does not replace the first operand.
        if (vb::isNumeric(readout_)) first_ = Operand{true, readout_, 0};
        // A minus right after an operator starts a negative second number: 5 X - leaves the
        // readout "-" with X still pending, because the NEG kind skips the update at the end.
        if (k == QLatin1String("-") && lastInputKind_ != QLatin1String("NUMS") &&
            pendingOperator_ != QLatin1String("=")) {
            readout_ = QStringLiteral("-");
            lastInputKind_ = QStringLiteral("NEG");
        }
    } else if (operandCount_ == 2) {
        // The snapshot is the readout before this key, which is the number just finished. Example:
        // 12 + 3 = gives a 12 and b 3, so first_ becomes 15 and is shown. The count drops back to
        // 1, making the result the first operand of what follows.
        second_ = Operand{true, readoutSnapshot_, 0};
        const double a = first_.value();
        const double b = second_.value();
        const QString& op = pendingOperator_;
        if (op == QLatin1String("+")) {
            first_ = Operand{false, {}, a + b};
        } else if (op == QLatin1String("-")) {
            first_ = Operand{false, {}, a - b};
        } else if (op == QLatin1String("X") || op == QLatin1String("%")) {
            first_ = Operand{false, {}, a * b};
        } else if (op == QLatin1String("=")) {
            // After "=", a newly typed number replaces the result: = then 4 + makes first_ "4.".
            first_ = second_;
        } else if (op == QLatin1String("/")) {
            // On zero, first_ is left as it was, so the readout shows the first operand again: 8 /
            // 0 = shows 8.
            if (b == 0)
                divideByZero_ = true;
            else
                first_ = Operand{false, {}, a / b};
        }
        readout_ = first_.shown();
        operandCount_ = 1;
    }
    // A minus taken as a sign keeps the operator that was pending.
    if (lastInputKind_ != QLatin1String("NEG")) {
        lastInputKind_ = QStringLiteral("OPS");
        pendingOperator_ = k;
    }
}

void Calculator::percentKey() {
    // Divides the readout by 100 and counts it as the second operand. The pending "%" multiplies,
    // so 50 X 10 % = gives 50 × 0.1 = 5.
    readout_ = vb::cstr(vb::val(readout_) / 100);
    lastInputKind_ = QStringLiteral("Ops");
    pendingOperator_ = QStringLiteral("%");
    decimalMode_ = true;
    ++operandCount_;
}
