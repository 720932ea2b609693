// The element dialog's operations on the table set: which columns of a slot are output.
#pragma once

#include <string>
#include <vector>

namespace korvat {

class VTabSet;

class VItemsChoice {
  public:
    explicit VItemsChoice(VTabSet& set) : Set(set) {}

    // The dialog opened on a slot: its full list and its current choice. False when the
    // slot has no table (nothing to choose from).
    bool Open(int slot);
    int Slot() const { return slot_; }
    const std::vector<std::string>& Items() const;  // "Полный список элементов"
    std::vector<std::string> Chosen() const;  // "Элементы, включенные в запрос"

    // "Включить в запрос": rows of the full list, in the table's column order.
    void Include(const std::vector<int>& highlighted);
    // "Исключить из выбранных": rows of the chosen list.
    void Remove(std::vector<int> rows);
    void Clear();  // "Очистить"
    // OK: the chosen elements become the output columns (an empty choice changes nothing
    // but for the catalogue slot, which then outputs its key columns only).
    void Ok();
    // "Отмена": the slot's query anew: all columns, no row conditions.
    void Cancel();

    VTabSet& Set;

  private:
    int slot_ = 0;
};

}  // namespace korvat
