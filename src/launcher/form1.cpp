#include "launcher/form1.h"

Form1::Form1() {
    setObjectName("Form1");
    setWindowTitle("Pelmora");
    resize(800, 600);
}
