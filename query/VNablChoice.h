// The list form's model: one row per table slot (its short title, a separator in front of
// a group's first table, disabled for a table that cannot be chosen, checked while chosen),
// the rule of the "Все таблицы" box, and OK and "Отмена" over the table set.
#pragma once

#include <string>
#include <vector>

namespace korvat {

class VTabSet;

struct SNablRow {
    int Slot = 0;
    std::string Caption;  // TSHORT, CP1251
    bool Separator = false;
    bool Enabled = true;
};

// The states of "Все таблицы".
enum class AllState { Unchecked, Checked, Grayed };

class VNablChoice {
  public:
    explicit VNablChoice(VTabSet& set);

    std::vector<SNablRow> Rows;
    int Usable() const { return usable_; }
    bool Checked(size_t row) const;
    // "Число таблиц в базе данных: " and the number of usable rows.
    std::string StatusText() const;

    // A row's box changed: the slot is chosen (loaded with all its columns) or freed. 0,
    // or the code of a failed load (the row then stays unchecked).
    int SetRow(size_t row, bool checked);
    // What "Все таблицы" shows for the rows as they are.
    AllState All() const;
    // "Все таблицы" clicked while showing `shown`: a grayed box becomes checked, a checked
    // one unchecked, an unchecked one checked; every enabled row then takes that state.
    // Returns the box's new state.
    AllState ClickAll(AllState shown);
    // OK: NumUsed := the checked rows; false and message kMsgNoTableChosen when none is.
    bool Ok();
    // "Отмена": every checked row unchecked, its table and query freed.
    void Cancel();

    VTabSet& Set;

  private:
    int usable_ = 0;
};

}  // namespace korvat
