/*
 * Edits one map layer's settings as text and hands back a new description only when something was
 * changed. The constructor fills the controls from a VLayerSettings copy and enables those that
 * suit point or other layers. On OK, Edits gathers the raw texts, Modified tells whether the user
 * touched anything, and VLayerSettings::Accept checks and converts them. A refusal is reported and
 * keeps the dialog open; success stores the results that Changed and Dsc return once the dialog
 * has closed.
 */
#include "gui/map/SetLayer.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "gui/widgets/Controls.h"
#include "messages/VError.h"
#include "platform/QtText.h"
#include "platform/Text.h"

namespace korvat {

namespace {

QLineEdit* Edit(const char* name, const std::string& text, QWidget* p) {
    // Text given to the QLineEdit constructor leaves its modified flag off, so a freshly filled
    // form does not count as changed.
    auto* e = new QLineEdit(ToQString(text), p);
    e->setObjectName(name);
    return e;
}

QToolButton* Small(const char* name, const char* text, QWidget* p) {
    auto* b = new QToolButton(p);
    b->setObjectName(name);
    b->setText(U(text));
    b->setAutoRaise(true);
    return b;
}

// The kind of the layer's shapes as the type box shows it (blank for a kind not drawn).
QString TypeCaption(int shapeType) {
    switch (shapeType) {
        case 1:
            return U("Точки");
        case 3:
            return U("Линии");
        case 5:
            return U("Контуры");
        default:
            // A blank rather than an error, so a layer of an undrawn kind can still be opened.
            return QStringLiteral(" ");
    }
}

}  // namespace

TSetLayerForm::TSetLayerForm(QWidget* owner, VError* err, const VLayerSettings& settings)
    : QDialog(owner), err_(err), settings_(settings) {
    setObjectName("TSetLayerForm");
    // The layer's name in double quotes (outside the text: a translation id holds no quote).
    setWindowTitle(U("Настройка слоя %1").arg('"' + ToQString(settings_.Current().Name) + '"'));
    const SLayerEdit& v = settings_.Initial();
    // Decides at the end of the constructor which group of controls is enabled: text, radius and
    // font for points, contour precision for the rest.
    const bool point = settings_.IsPoint();
    auto* form = new QFormLayout;
    ED_Scale = Edit("ED_Scale", std::to_string(settings_.Scale()), this);
    ED_Scale->setReadOnly(true);
    ED_FileName = Edit("ED_FileName", v.FileName, this);
    ED_ObjName = Edit("ED_ObjName", v.ObjName, this);
    ED_Type = new QLineEdit(TypeCaption(settings_.ShapeType()), this);
    ED_Type->setObjectName("ED_Type");
    ED_Type->setReadOnly(true);
    ED_Filter = Edit("ED_Filter", v.Filter, this);
    ED_DrawScale = Edit("ED_DrawScale", v.DrawScale, this);
    ED_PenColor = Edit("ED_PenColor", v.PenColor, this);
    ED_BrushColor = Edit("ED_BrushColor", v.BrushColor, this);
    ED_TextScale = Edit("ED_TextScale", v.TextScale, this);
    ED_Rad = Edit("ED_Rad", v.Rad, this);
    ED_FontSize = Edit("ED_FontSize", v.FontSize, this);
    ED_FontColor = Edit("ED_FontColor", v.FontColor, this);
    ED_Prec = Edit("ED_Prec", v.Prec, this);
    // An up-down pair steps its edit within 1…10 and marks it modified.
    const auto updown = [this](QLineEdit* e, const char* up, const char* dn, QToolButton*& u,
                               QToolButton*& d) {
        // The buttons are returned through the reference arguments, so the UD_ members are unset
        // until the row using them is built. The enabling loops further down must therefore stay
        // after all updown calls.
        u = Small(up, "▲", this);
        d = Small(dn, "▼", this);
        const auto step = [e](int by) {
            // Text that is not a number counts as 1, so up gives 2 and down stays at 1. The clamp
            // applies to the result: a typed 25 goes to 10 on either button. Values typed by hand
            // are not limited here.
            const int now = StrToIntDef(Trim(FromQString(e->text())), 1);
            e->setText(QString::number(std::clamp(now + by, 1, 10)));
            // setText clears the modified flag, so it has to be set again afterwards, or Modified
            // would miss a change made with the buttons. At the limit a click marks the edit even
            // though the number stays the same.
            e->setModified(true);
        };
        // The lambda holds its own copy of step, which outlives this call. With the edit as
        // context object, the connection ends when the edit is destroyed.
        connect(u, &QToolButton::clicked, e, [step] { step(1); });
        connect(d, &QToolButton::clicked, e, [step] { step(-1); });
        auto* row = new QWidget(this);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        // Adding the edit to this layout moves it from the dialog to the row widget, which then
        // goes into the form as one field.
        h->addWidget(e);
        h->addWidget(u);
        h->addWidget(d);
        return row;
    };
    form->addRow(U("Текущий масштаб карты "), ED_Scale);
    form->addRow(U("Имя файлов (.shp, .shx, dbf)"), ED_FileName);
    form->addRow(U("Dbf-имя "), ED_ObjName);
    form->addRow(U("Тип "), ED_Type);
    form->addRow(U("Условие выделения слоя"), ED_Filter);
    form->addRow(U("Объекты"), updown(ED_DrawScale, "UD_DrawScaleUp", "UD_DrawScaleDn",
                                      UD_DrawScaleUp, UD_DrawScaleDn));
    form->addRow(U("Линия"), ED_PenColor);
    form->addRow(U("Заливка"), ED_BrushColor);
    form->addRow(U("Подписи"), updown(ED_TextScale, "UD_TextScaleUp", "UD_TextScaleDn",
                                      UD_TextScaleUp, UD_TextScaleDn));
    form->addRow(U("Радиус точки"), updown(ED_Rad, "UD_RadUp", "UD_RadDn", UD_RadUp, UD_RadDn));
    auto* styles = new QWidget(this);
    auto* sh = new QHBoxLayout(styles);
    sh->setContentsMargins(0, 0, 0, 0);
    SB_Bold = Small("SB_Bold", QT_TRID_NOOP("Ж"), styles);
    SB_Italic = Small("SB_Italic", QT_TRID_NOOP("К"), styles);
    SB_Underline = Small("SB_Underline", QT_TRID_NOOP("Ч"), styles);
    for (QToolButton* b : {SB_Bold, SB_Italic, SB_Underline}) {
        b->setCheckable(true);
        // Small makes flat buttons; a raised one shows its checked state more plainly.
        b->setAutoRaise(false);
        sh->addWidget(b);
        // clicked is not emitted by setChecked, so loading the initial styles below leaves the
        // flag off. A style switched on and off again still counts as a modification.
        connect(b, &QToolButton::clicked, this, [this] { styleClicked_ = true; });
    }
    sh->addStretch(1);
    SB_Bold->setChecked(v.Bold);
    SB_Italic->setChecked(v.Italic);
    SB_Underline->setChecked(v.Underline);
    form->addRow(U("Стиль"), styles);
    form->addRow(U("Размер шрифта"), updown(ED_FontSize, "UD_FontSizeUp", "UD_FontSizeDn",
                                            UD_FontSizeUp, UD_FontSizeDn));
    form->addRow(U("Шрифт"), ED_FontColor);
    form->addRow(U("Точность прорисовки контура"),
                 updown(ED_Prec, "UD_PrecUp", "UD_PrecDn", UD_PrecUp, UD_PrecDn));
    // Disabling a control does not blank it: Edits still reads its text, so the values that do not
    // apply to this kind of layer go to Accept as they were loaded.
    for (QWidget* w : std::initializer_list<QWidget*>{
             ED_TextScale, UD_TextScaleUp, UD_TextScaleDn, ED_Rad, UD_RadUp, UD_RadDn, SB_Bold,
             SB_Italic, SB_Underline, ED_FontSize, UD_FontSizeUp, UD_FontSizeDn, ED_FontColor})
        w->setEnabled(point);
    for (QWidget* w : std::initializer_list<QWidget*>{ED_Prec, UD_PrecUp, UD_PrecDn})
        w->setEnabled(!point);
    const SDialogButtons dialogButtons = AddDialogButtons(
        this, nullptr,
        {.ok = "BB_OK", .cancel = "BB_Cancel", .help = "BB_Help", .okDefault = false});
    BB_OK = dialogButtons.ok;
    BB_Cancel = dialogButtons.cancel;
    BB_Help = dialogButtons.help;
    QBoxLayout* buttons = dialogButtons.row;
    auto* v2 = new QVBoxLayout(this);
    v2->addLayout(form);
    v2->addLayout(buttons);
    // OK goes through OkClick and not straight to accept, so that a refused value can keep the
    // dialog open.
    connect(BB_OK, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(BB_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    BB_OK->setDefault(true);
}

// Takes the texts as they stand, with no trimming or number check; that is left to Accept. The
// scale and type boxes are read-only displays and are left out.
SLayerEdit TSetLayerForm::Edits() const {
    SLayerEdit e;
    e.FileName = FromQString(ED_FileName->text());
    e.ObjName = FromQString(ED_ObjName->text());
    e.Filter = FromQString(ED_Filter->text());
    e.DrawScale = FromQString(ED_DrawScale->text());
    e.PenColor = FromQString(ED_PenColor->text());
    e.BrushColor = FromQString(ED_BrushColor->text());
    e.TextScale = FromQString(ED_TextScale->text());
    e.Rad = FromQString(ED_Rad->text());
    e.FontSize = FromQString(ED_FontSize->text());
    e.FontColor = FromQString(ED_FontColor->text());
    e.Prec = FromQString(ED_Prec->text());
    e.Bold = SB_Bold->isChecked();
    e.Italic = SB_Italic->isChecked();
    e.Underline = SB_Underline->isChecked();
    return e;
}

bool TSetLayerForm::Modified() const {
    if (styleClicked_) return true;
    // The same edits that Edits reads. A new editable field has to be added to both, or changing
    // it alone would go unnoticed. The flag records that the user edited, not that the text
    // differs, so retyping the old value counts too.
    for (const QLineEdit* e :
         {ED_FileName, ED_ObjName, ED_Filter, ED_DrawScale, ED_PenColor, ED_BrushColor,
          ED_TextScale, ED_Rad, ED_FontSize, ED_FontColor, ED_Prec})
        if (e->isModified()) return true;
    return false;
}

int TSetLayerForm::OkClick() {
    std::string field, text;
    bool changed = false;
    // Accept writes into locals, so a refused attempt leaves dsc_ and changed_ as they were.
    SDscShape d;
    const int rc = settings_.Accept(Edits(), Modified(), d, changed, &field, &text);
    if (rc != 0) {
        // The message text is the field's name and the offending text joined by the error object's
        // separator. Without an error object the code is still returned, but nothing is shown.
        if (err_) err_->PutErr(rc, field + std::string(1, err_->Separator()) + text);
        return rc;
    }
    changed_ = changed;
    // dsc_ is replaced only on a real change, so callers must test Changed before using Dsc. Both
    // are set before accept, ready for when exec returns.
    if (changed) dsc_ = d;
    accept();
    return 0;
}

}  // namespace korvat
