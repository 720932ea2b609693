// The result window of one slot: the table's title as caption, the header panels, the
// body lines and the status of caret, objects requested and found.
#pragma once

#include <QListView>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QScrollArea;

namespace korvat {

class VTabMemFile;
class VResBodyModel;
struct STabDisp;
struct SVieParm;

// What a result window shows besides its table.
struct SResView {
    int Slot = 1;
    std::string Title;    // the section entry's title (CP1251)
    std::string Objects;  // TXT1 of the section (CP1251)
    int Requested = 0;    // found of slot 0
    int Found = 0;        // found of the slot
    std::function<void(int)> Help;
};

// The body: a view over the lines with a caret (line, column) that clicks and keys move.
// To the accessibility bus it offers the lines on the screen only, as a list whose
// children are those lines: a result of hundreds of thousands of lines would otherwise be
// handed over line by line to whoever walks the window.
class TResBodyView : public QListView {
  public:
    explicit TResBodyView(QWidget* parent = nullptr);
    std::function<void(int line, int column)> CaretMoved;
    int CaretColumn() const { return caretCol_; }
    void ResetCaret();
    // The lines on the screen: the first one and how many.
    int FirstShown() const;
    int ShownCount() const;

  protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

  private:
    void Report();
    int caretCol_ = 0;
};

class TViewResForm : public QWidget {
  public:
    TViewResForm(VTabMemFile& table, const SVieParm& view, SResView info,
                 QWidget* parent = nullptr);
    ~TViewResForm() override;

    int Slot() const { return info_.Slot; }
    VTabMemFile& Table() const { return table_; }
    // The client width the header asks for (header width + 24), before any screen limit.
    int WantedWidth() const { return wantedWidth_; }
    int WantedHeight() const;
    // The width of the widest body line with the item margins (0 without lines).
    int LineWidth() const;
    // A click on the header panel of a column (PN_Click): sorts ascending, then descending.
    void HeadClick(int column);
    // The chart description, built on demand from the section entry's parameters.
    STabDisp* Disp() const { return disp_.get(); }
    STabDisp& BuildDisp(const std::string& dispParm);

    QWidget* PN_Head;
    QScrollArea* SC_Head;
    TResBodyView* RE_Body;
    QLabel* SB_Panels[4];

  private:
    void BuildHead();
    void LoadToRE();
    int Unit() const;

    VTabMemFile& table_;
    SResView info_;
    VResBodyModel* model_ = nullptr;
    std::unique_ptr<STabDisp> disp_;
    int wantedWidth_ = 0;
};

// Makes the result window as a child of the MDI area, sized by the width rule: as wide as
// its header (+24) but not wider than the area, the header scrolling with the body when it
// is cut; as high as its lines but not higher than the area. The window keeps its width.
TViewResForm* OpenResultWindow(QMdiArea* mdi, VTabMemFile& table, const SVieParm& view,
                               SResView info);

}  // namespace korvat
