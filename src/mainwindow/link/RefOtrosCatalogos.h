#pragma once

namespace mainwindow {

// Before a budget, or a report that holds one: when a used product comes from another
// catalogue, question 447 (caption `titulo`; Yes, No, Cancel) offers to refresh the whole
// exchange table from the working catalogue. False when the caller stops: Cancel, or a
// refresh the catalogue could not make (message 349 shown).
bool ConfirmaRefOtrosCatalogos(int titulo);

} // namespace mainwindow
