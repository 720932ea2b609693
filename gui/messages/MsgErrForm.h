// The message window: a text and one OK button, sized to the text.
#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QPushButton;
class QWidget;

namespace korvat {

class MsgLibrary;

// Geometry of a message window for a text: computed from the label font's pixel height,
// so that windows and tests agree.
struct SMsgLayout {
    QString text;  // the text as shown (a short text gets an empty first line)
    int lines = 0;
    int width = 0;  // text width
    int labelLeft = 8, labelTop = 8, labelWidth = 0;
    int panelLeft = 0, panelTop = 0, panelWidth = 0, panelHeight = 0;
    int windowWidth = 0, windowHeight = 0;
};

// measureFromSecond: measure a multi-line text's width on its lines after the first.
SMsgLayout LayoutMsg(const QString& text, int fontPixelHeight, int panelWidth, int panelHeight,
                     bool measureFromSecond, int heightExtra);

class TMsgErrForm : public QDialog {
  public:
    TMsgErrForm(QWidget* owner, const MsgLibrary* lib);
    // Lays the window out for the text (CP1251) and shows it modally.
    int ShowMsg(const std::string& text);
    // The layout part of ShowMsg.
    SMsgLayout Prepare(const std::string& text);

    QLabel* LB_Msg;
    QWidget* PN_Buttons;
    QPushButton* BT_Yes;
};

// Installs the message window as the destination of every reporter without one, and the
// message box; call once when the window layer starts.
void InstallMessageWindows();

}  // namespace korvat
