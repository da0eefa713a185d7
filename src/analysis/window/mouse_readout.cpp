#include "analysis/window/mouse_readout.h"
#include "analysis/chart/chart_screens.h"
#include "analysis/chart/series_painter.h"
#include "analysis/control/file_list_access.h"
#include "analysis/control/go_control.h"
#include "analysis/control/main_control.h"
#include "analysis/profile/profile_activation.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/window/frm_quick_data.h"
#include "common/refusal.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/system.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <algorithm>
#include <cmath>

namespace {

// A bar position rounded to its bar, half to even; -1 when it names no element of the series.
int barAt(double p, size_t size) {
    const double n = vb::roundHalfEven(p);
    return n >= 0 && n < static_cast<double>(size) ? static_cast<int>(n) : -1;
}

QString roundedText(double v, int decimals = 0) {
    return vb::str(vb::roundHalfEven(v, decimals));
}

// A temporary price file beside the others whose name no file has yet: "TEMP" before the file name,
// then "TEMP2", "TEMP3", ... should that exist. Empty when none is free.
QString freeCropFileName(const QString& folder, const QString& fileName) {
    for (int k = 1; k <= 1000; ++k) {
        const QString name = (k == 1 ? QStringLiteral("TEMP") : QStringLiteral("TEMP%1").arg(k)) + fileName;
        if (!QFileInfo::exists(folder + name)) return name;
    }
    return {};
}

// Writes bars from..to as price-file lines into a file that must not exist yet; false (and
// reported) when it cannot be created or written. A file that was created is removed again on a
// failed write.
bool writeCropFile(QuintaroAnalysis& mf, const QString& path, int from, int to) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        dialogs().messageBox(
            QStringLiteral(
                "Error in FileCreator. Could not write. Check for open file or other and try again."),
            MsgButtons::OkOnly);
        return false;
    }
    QByteArray bytes;
    const QString& hs = mf.HS;
    for (int i = from; i <= to; ++i) {
        const QString line = "Temp" + hs + "D" + hs +
                             vb::str(vb::val(vb::formatDate(mf.DatumK[i], QStringLiteral("yyyymmdd")))) + hs +
                             vb::str(mf.OpenK[i]) + hs + vb::str(mf.HighK[i]) + hs + vb::str(mf.LowK[i]) +
                             hs + vb::str(mf.CloseK[i]) + hs + vb::str(mf.VolumeK[i]) + hs + "0";
        bytes += platform::toFileBytes(line);
        bytes += "\r\n";
    }
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (written) return true;
    file.remove();
    refuse([&mf](const QString& text) { mf.Message(text); }, "Could Not Write to Result File : " + path);
    return false;
}

} // namespace

QString mouseReadoutText(const QuintaroAnalysis& mf, double X, double Y) {
    const double n = mf.PeriodenCounter;
    const double p = X / mf.ZeichnungsAbstand;
    QString datePart;
    if (p <= n) {
        const int bar = barAt(p, mf.CloseK.size());
        if (bar >= 0)
            datePart = "Date : " + vb::dateText(mf.DatumK[bar]) + "  Close : " + vb::str(mf.CloseK[bar]);
    }
    const double v = mf.HighestCloseK / 100 * (mf.TOPedgeFREEspace + 100) - Y;
    const QString valuePart = "\r\nY Value : " + formattedNumberText(v, mf.QuickViewDataListFormat);
    QString percentPart;
    const int lastBar = barAt(n, mf.CloseK.size());
    const double lastClose = lastBar >= 0 ? mf.CloseK[lastBar] : 0;
    if (lastClose != 0)
        percentPart =
            "\r\nY% from last CloseK : " + roundedText((v - lastClose) / (lastClose / 100), 2) + "%";
    const double d = n - p;
    QString periodsPart;
    QString firstPart;
    if (d > 0) {
        periodsPart = "\r\nPeriodes from last CloseK : " + roundedText(d);
        firstPart = "\r\nPeriodes from first CloseK : " + roundedText(p);
    } else if (d < 0) {
        periodsPart = "\r\nPeriodes from last CloseK into the future : " + roundedText(std::abs(d));
    }
    return datePart + percentPart + valuePart + periodsPart + firstPart;
}

void ScreenMain_MouseMove(QuintaroAnalysis& mf, int /*Button*/, int /*Shift*/, double X, double Y) {
    if (mf.PeriodenCounter == 0) {
        mf.Message("No Data Loaded - System Ready");
        return;
    }
    // A spacing of 0 has no bar under any cursor position.
    if (mf.ZeichnungsAbstand == 0 || !std::isfinite(X) || !std::isfinite(Y)) {
        platform::beep();
        return;
    }
    double p = X / mf.ZeichnungsAbstand;
    const QString text = mouseReadoutText(mf, X, Y);
    SelectQuickViewListRow(mf, p, mf.PeriodenCounter);
    QuickDataBarReadout(mf, p);
    mf.Message(text);
    DrawCrosshair(mf, X, Y);
}

void SelectQuickViewListRow(QuintaroAnalysis& mf, double p, double count) {
    if (!(p >= 2 && p < count)) return;
    const double row = vb::roundHalfEven(std::abs(p - 1));
    // The view answers whether its list holds the line.
    if (row > INT32_MAX || !mf.reporter().selectQuickViewLine(static_cast<int>(row))) mf.beep();
}

void QuickDataBarReadout(QuintaroAnalysis& mf, double& p) {
    p = std::abs(p);
    if (!(p >= 2 && p < mf.PeriodenCounter)) return;
    // Written only while the window is loaded; what it shows when next shown is the same.
    if (!Forms::isLoaded<frmQuickData>()) return;
    frmQuickData& q = Forms::get<frmQuickData>();
    const int n = barAt(p, mf.CloseK.size());
    const int m = barAt(p - 1, mf.CloseK.size());
    if (n < 0 || m < 0) return;
    q.lblDate->setText("Date : " + vb::dateText(mf.DatumK[n]));
    q.lblOpen->setText("Open : " + vb::str(mf.OpenK[n]));
    q.lblHigh->setText("High : " + vb::str(mf.HighK[n]));
    q.lblLow->setText("Low : " + vb::str(mf.LowK[n]));
    q.lblClose->setText("Close : " + vb::str(mf.CloseK[n]));
    q.lblVolume->setText("Volume : " + vb::str(mf.VolumeK[n]));
    const double change = mf.CloseK[n] - mf.CloseK[m];
    // The change is taken in percent of the bar's own close; a close of 0 gives no percentage and
    // leaves the remaining labels as they were.
    if (mf.CloseK[n] == 0) return;
    q.lblChangeInProcentFromLastClose->setText("Change : " + roundedText(change / (mf.CloseK[n] / 100), 2) +
                                               "%");
    q.lblRelativeDifferenceFromLastClose->setText("Change : " + roundedText(change, 2) + " Pts");
}

void DrawCrosshair(QuintaroAnalysis& mf, double x, double y) {
    if (mf.FadenKreuzOnOff == 0 || mf.AnalysisCompleteFlag == 0) return;
    const double n = mf.PeriodenCounter;
    PictureBox* screens[] = {&mf.ScreenMain, &mf.ScreenVolume, &mf.ScreenIndicator, &mf.ScreenIndicator2};
    const double width = ChartScaling::scaleWidth(n, mf.RightEdgeFreeSpace, mf.ZeichnungsAbstand);
    for (int s = 1; s < 4; ++s)
        screens[s]->setScaleWidth(width);
    const double mainWidth = mf.ScreenMain.scaleWidth();
    const PictureBox::DrawMode kept = mf.ScreenMain.drawMode();
    for (PictureBox* s : screens)
        s->setDrawMode(PictureBox::DrawMode::Invert);
    // Inverting the same pixels a second time restores them: the old crosshair goes away.
    if (mf.CrosshairLastX != 0)
        for (PictureBox* s : screens)
            s->line(mf.CrosshairLastX, 0, mf.CrosshairLastX, s->scaleHeight());
    if (mf.CrosshairLastY != 0) mf.ScreenMain.line(0, mf.CrosshairLastY, mainWidth, mf.CrosshairLastY);
    for (PictureBox* s : screens)
        s->line(x, 0, x, s->scaleHeight());
    mf.CrosshairLastX = x;
    mf.ScreenMain.line(0, y, mainWidth, y);
    mf.CrosshairLastY = y;
    for (PictureBox* s : screens)
        s->setDrawMode(kept);
}

void ScreenMain_MouseDown(QuintaroAnalysis& mf, int Button, int /*Shift*/, double X, double /*Y*/) {
    if (mf.CropModeEnabledOnOff == 0) return;
    if (Button != PictureBox::LeftButton && Button != PictureBox::RightButton) return;
    if (mainframe::refuseWhileRunning(mf)) return;
    if (mf.CropSourceFileName.isEmpty()) mf.CropSourceFileName = mf.aFileName;

    const int last = periodsHeld(mf);
    if (last < 1 || !std::isfinite(X)) {
        reportChartError(mf, QStringLiteral("ScreenMain_MouseDown"));
        return;
    }
    double clicked = vb::roundHalfEven(X);
    // A click left of the first bar or right of the last one crops at that end.
    if (clicked < 1 || clicked > last) {
        reportChartError(mf, QStringLiteral("ScreenMain_MouseDown"));
        clicked = std::clamp(clicked, 1.0, static_cast<double>(last));
    }
    const int bar = static_cast<int>(clicked);
    mf.XStartPointForCalculation = static_cast<int16_t>(bar);

    const QString folder = mf.HistoricDataFolderVSQT;
    const QString name = freeCropFileName(folder, mf.aFileName);
    if (name.isEmpty() || !QFileInfo(folder).isDir()) {
        dialogs().messageBox(
            QStringLiteral(
                "Error in FileCreator. Could not write. Check for open file or other and try again."),
            MsgButtons::OkOnly);
        return;
    }
    mainframe::setRunFile(mf, name);
    const QString path = folder + name;
    const bool left = Button == PictureBox::LeftButton;
    if (!writeCropFile(mf, path, left ? bar : 1, left ? last : bar)) return;
    mainframe::MainControl(mf);
    QFile::remove(path);
    mf.Message(left ? "Crop History to Current x finished. System Ready"
                    : "Crop Today to current x finished. System Ready");
}

void connectChartScreens(QuintaroAnalysis& mf) {
    mf.ScreenMain.onMouseMove = [&mf](int button, int shift, double x, double y) {
        ScreenMain_MouseMove(mf, button, shift, x, y);
    };
    mf.ScreenMain.onMouseDown = [&mf](int button, int shift, double x, double y) {
        ScreenMain_MouseDown(mf, button, shift, x, y);
    };
    connectSeriesPainter(mf);
    // A loaded profile brings the drawing spacing and the quick-data window into line.
    profile::ProfileActivation& activation = profile::profileActivation();
    activation.ZeichnungsAbstandEinstellen = [](QuintaroAnalysis& w) { ZeichnungsAbstandEinstellen(w); };
    activation.showQuickData = [](QuintaroAnalysis&) {
        frmQuickData& quick = Forms::get<frmQuickData>();
        quick.show();
        quick.raise();
    };
}
