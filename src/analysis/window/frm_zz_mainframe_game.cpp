// The "Game" tab of the Tool Board: the trading game's buttons and label show the game of this
// analysis object, and its clicks go to the game.
#include "analysis/game/trading_game.h"
#include "analysis/settings/frm_zz_trading_game.h"
#include "analysis/window/frm_zz_mainframe.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

void frmZZMainframe::joinTradingGameView() {
    game::joinTradingGame(*this);
    game::TradingGame& g = game::tradingGameOf(*this);
    const std::pair<QPushButton*, game::GameButton> buttons[] = {
        {cmdGameStart, game::GameButton::Start},     {cmdGameGoLong, game::GameButton::GoLong},
        {cmdGameGoShort, game::GameButton::GoShort}, {cmdGameClosePosition, game::GameButton::ClosePosition},
        {cmdGameNext, game::GameButton::Next},       {cmdGameStop, game::GameButton::Stop},
        {cmdGameReset, game::GameButton::Reset}};
    g.viewChanged = [this, &g, buttons] {
        for (const auto& [button, id] : buttons)
            button->setEnabled(g.buttonEnabled(id));
        lblGameEquityPoints->setText(g.equityText());
        lblGameNote->setText(g.noteText());
        // A long note may be cut by the tab's room: the whole of it is its tool tip.
        lblGameNote->setToolTip(g.noteText());
    };
    g.showToolBoardTab = [this](int index) { ToolBoardSSTab1->setCurrentIndex(index); };
    frmZZTradingGame::showGameTab = [](QuintaroAnalysis& analysis) {
        if (auto* mf = dynamic_cast<frmZZMainframe*>(&analysis)) mf->ToolBoardSSTab1->setCurrentIndex(2);
    };
    frmZZTradingGame::enterTicker = [](QuintaroAnalysis& analysis, const QString& ticker) {
        if (auto* mf = dynamic_cast<frmZZMainframe*>(&analysis)) mf->txtTickerName->setText(ticker);
    };
    connect(cmdGameStart, &QPushButton::clicked, this, [&g] { g.cmdGameStart_Click(); });
    connect(cmdGameGoLong, &QPushButton::clicked, this, [&g] { g.cmdGameGoLong_Click(); });
    connect(cmdGameGoShort, &QPushButton::clicked, this, [&g] { g.cmdGameGoShort_Click(); });
    connect(cmdGameClosePosition, &QPushButton::clicked, this, [&g] { g.cmdGameClosePosition_Click(); });
    connect(cmdGameNext, &QPushButton::clicked, this, [&g] { g.cmdGameNext_Click(); });
    connect(cmdGameStop, &QPushButton::clicked, this, [&g] { g.cmdGameStop_Click(); });
    connect(cmdGameReset, &QPushButton::clicked, this, [&g] { g.cmdGameReset_Click(); });
    g.viewChanged();
}
