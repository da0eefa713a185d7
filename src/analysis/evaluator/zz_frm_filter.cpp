#include "analysis/evaluator/zz_frm_filter.h"
#include "analysis/evaluation/grid_header.h"
#include "platform/flex_grid_view.h"
#include <QLabel>
#include <QVBoxLayout>

namespace {
QString filterHeaderDefinition() {
    return "<Filter Topic " + QString(30, ' ') + "|" + "<On Off       |" + "<Operator     |" +
           "<Value        " + QString(10, ' ') + "|" + "<Remarks      " + QString(70, ' ');
}
} // namespace

zzFrmFilter::zzFrmFilter() {
    setObjectName("zzFrmFilter");
    setWindowTitle("Filter");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new FlexGridView(MSFGFilter, this);
    grid->setObjectName("MSFGFilter");
    layout->addWidget(grid);
    lblFilterUserMessage = new QLabel("No Message", this);
    lblFilterUserMessage->setObjectName("lblFilterUserMessage");
    layout->addWidget(lblFilterUserMessage);

    HeaderMSFGFilterCalculation();
}

void zzFrmFilter::FilterUserMessage(const QString& text) {
    lblFilterUserMessage->setText(text);
    emit messageShown(text);
}

void zzFrmFilter::HeaderMSFGFilterCalculation() {
    FilterUserMessage("Header for MSFGFilter calculation ...");
    MSFGFilter.clear();
    MSFGFilter.setRows(1);
    const QFontMetrics metrics = fontMetrics();
    evaluator::applyHeaderDefinition(MSFGFilter, filterHeaderDefinition(), &metrics);
    FilterUserMessage("Header for MSFGFilter calculation, completed");
}
