// The map panel of the selection dialogs: the map picture with its three overlays shown
// 1:1 (one image pixel per screen pixel, so the colours under the mouse name objects
// exactly), the region frame drawn over the picture, the tool bar and the coordinate
// boxes. The state and every rule are the engine frame's (VMapFrame); the panel forwards
// the mouse and the buttons to it and calls Pending after each action, as the dialogs'
// idle pass that reads the frame's requests.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

#include "selection/VMapFrame.h"

class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QToolButton;

namespace korvat {

class SelObjParm;
class VError;

class TMF_MapPicture;

class TMF_MapFrame : public QWidget {
  public:
    TMF_MapFrame(QWidget* parent, VError* err);
    ~TMF_MapFrame() override;

    VMapFrame& Frame() { return frame_; }
    // rMap from the room the picture has now, then the engine's InitMap.
    int InitMap(const SelObjParm& parm);
    // Shows what the engine holds now (pictures, LB_nPnt, the coordinate boxes).
    void ShowImages();
    // The room for the picture (the panel less its tool bar).
    QSize PictureRoom() const;

    // The dialog's idle pass: runs after every action on the map.
    std::function<void()> Pending;
    // The layer list of a vector map (right click): true when its OK changed the layers.
    std::function<bool(VMapFrame&)> LayersDialog;
    // The shape viewer (MI_ViewShp).
    std::function<void()> ViewShape;

    TMF_MapPicture* IM_Map;
    QToolButton *SB_1_1, *SB_Zoom, *SB_Rotate, *SB_Teles, *SB_ClearRM, *SB_Tools;
    QLineEdit *ME_LatDgC, *ME_LatMnC, *ME_LonDgC, *ME_LonMnC, *ME_LatC, *ME_LonC;
    QLabel *LB_Lat, *LB_Lon, *LB_LatMn, *LB_LonMn, *LB_Points, *LB_nPnt;
    QMenu* PM_Tools;
    QAction* MI_ViewShp;
    QWidget* PN_Tools;  // the buttons, the coordinate boxes and the count

    // Called by the picture.
    void PictureMouse(int kind, int x, int y, bool right);
    void AfterAction();
    void PictureResized();

  private:
    void Tool(void (VMapFrame::*op)());
    void ShowCoordBoxes();

    VMapFrame frame_;
};

// The picture: the map, then the selected, chosen and viewed overlays where they do not
// hold their background colour, then the region frame; a cross cursor and the hints.
class TMF_MapPicture : public QWidget {
  public:
    TMF_MapPicture(TMF_MapFrame* owner, VMapFrame& frame);
    // The composed picture as shown (without the region frame).
    QImage Composed() const;
    void Recompose();
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
    void resizeEvent(QResizeEvent*) override;

  private:
    TMF_MapFrame* owner_;
    VMapFrame& frame_;
    QImage composed_;
};

}  // namespace korvat
