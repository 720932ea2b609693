// The data completeness diagram window: the key captions and the year header frozen above,
// the row keys frozen at the left, the diagram scrolled both ways, a hint over its cells.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

#include "charts/VFulGap.h"

class QAction;
class QLabel;
class QScrollBar;
class QTimer;
class QWheelEvent;
class QToolBar;

namespace korvat {

class TColLegendForm;
class TOptsFGForm;
class VConfig;
class VError;

// A picture drawn on demand from the diagram, 1:1, from an offset the scroll bars set.
class TFgPicture : public QWidget {
  public:
    TFgPicture(std::function<QImage(QRect)> render, QWidget* parent);
    void SetOffset(QPoint o);
    QPoint Offset() const { return off_; }
    std::function<void(QPoint)> OnMove;  // mouse moves, in widget coordinates
    std::function<void(QWheelEvent*)> OnWheel;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

  private:
    std::function<QImage(QRect)> render_;
    QPoint off_;
};

class TFulGapForm : public QWidget {
  public:
    // The tables are copied: the window lives on whatever happens to the results.
    // progressDelayMs: how long a build runs before its progress window shows itself.
    TFulGapForm(SFulGapTable periods, SFulGapTable gaps, std::string dispParm, int keyLen,
                const QFont& tabFont, VConfig& cfg, VError* err, const QString& caption,
                QWidget* parent = nullptr, int progressDelayMs = 800);
    ~TFulGapForm() override;

    VFulGap& Diagram() { return *fg_; }
    // Builds again (first: also sizes the window within the room given). A build stopped
    // by its progress window leaves the window empty and Cancelled; its maker then does not
    // show it, and a window already shown closes.
    void Build(bool first);
    bool Cancelled() const { return fg_->Cancelled(); }
    // Room for the window: the screen width and the main window's client height.
    void SetRoom(QSize room) { room_ = room; }
    // Sizes and places the window again (once it is in its child frame).
    void Place() { Layout(true); }

    void GetColLegExecute();
    void OptsExecute();
    void SaveExecute();
    void SelStationsExecute();
    // Marks the stations whose completeness is at least pc percent; their number.
    int KeepStations(int pc);
    // Saves the whole picture; the format by the extension. False when it could not be written.
    bool SaveTo(const QString& path);
    // The hint at a point of IM_FulGap as the timer would show it; the text shown.
    QString HintAt(QPoint local);
    QString LastHint() const { return hint_; }

    QToolBar* TB_Main;
    QAction *GetColLeg, *Opts, *Save, *SelStations;
    TFgPicture *IM_H_Stn, *IM_H_FulGap, *IM_Stn, *IM_FulGap;
    QScrollBar *SB_V, *SB_H;
    TColLegendForm* Legend() const { return legend_; }
    TOptsFGForm* OptsForm() const { return opts_; }

    // Stations kept by the last "Отобрать станции..." (empty before).
    QLabel* LB_Kept;

    // The folder the session last saved a diagram picture into, asked when the save dialog
    // opens, and told where a picture went.
    std::function<QString()> LastDir;
    std::function<void(const QString&)> DirUsed;

  protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

  private:
    void Scrolled();
    void Layout(bool first);
    std::unique_ptr<VFulGap> fg_;
    VError* err_;
    TColLegendForm* legend_;
    TOptsFGForm* opts_;
    QTimer* hintTimer_;
    QPoint hintPos_;
    QString hint_;
    QSize room_{1272, 900};
    VConfig& cfg_;
    QString saveDir_;
    int progressDelay_ = 800;
    int lastPercent_ = 90;  // the folder of the last picture saved
};

}  // namespace korvat
