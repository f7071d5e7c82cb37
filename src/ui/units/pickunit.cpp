// Unit picking service.
#include "units/pickunit.h"
#include "app/session.h"
#include "app/startup.h"
#include "framework/screenhooks.h"
#include "masterdata/dwinfo.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "units/frm_dwinfo.h"

namespace qmx {

namespace {

// Turns a unit type and a text into a unit key: TakeOrPickUnit first tries a match without a
// window and otherwise hands over to PickUnit, which runs the picker modally. Each type other than
// kUnitSupplier is treated as a customer.
UnitPickerMode modeOf(const QString& type) {
    return type == kUnitSupplier ? UnitPickerMode::Supplier : UnitPickerMode::Customer;
}

} // namespace

int PickUnit(QWidget* parent, const QString& type, const QString& text) {
    try {
        Tfrm_dwinfo picker(modeOf(type), parent);
        picker.setFindText(text);
        return execModal(&picker) == QDialog::Accepted ? picker.chosenId() : 0;
    } catch (const Error& e) {
        prompter().error(e.message());
        return 0;
    }
}

int TakeOrPickUnit(QWidget* parent, const QString& type, const QString& text) {
    if (!text.trimmed().isEmpty()) {
        try {
            // A failed lookup ends with 0 instead of falling through to the picker; only a lookup
            // that finds no single match goes on.
            if (const auto id = singleUnitMatch(currentSession(), modeOf(type), text.trimmed())) return *id;
        } catch (const Error& e) {
            prompter().error(e.message());
            return 0;
        }
    }
    return PickUnit(parent, type, text);
}

} // namespace qmx
