// Parameter settings (参数设置): what the settings window shows and its save of SYS_XTCS.
// Saved values are read by the session contexts at the next start; the running ones keep theirs.
#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace qmx {

class Tdm;

// System parameters the settings window edits by value.
constexpr int kParamCostMethod = 8;    // defvalue: costing method
constexpr int kParamDefaultTaxRate = 21; // defvalue: default tax rate in per cent

// The costing methods, in the order of the window's radio buttons; the first is the default.
const QStringList& CostMethodNames();

// One switch row of the list (SYS_XTCS rows with zt = 1).
struct ParamSwitch {
    int ID = 0;
    QString SM1;
    bool value1 = false;
};

struct ParamSettings {
    QString costMethod; // parameter 8's defvalue as stored
    QString taxRate;    // parameter 21's defvalue as stored
    std::vector<ParamSwitch> switches; // by ID

    // Index in CostMethodNames() of the stored costing method; -1 when it names none.
    int costMethodIndex() const;
    // The method to preselect: the stored one, or the default when it names none.
    QString checkedCostMethod() const;
};

struct ParamSettingsChange {
    QString taxRate;    // text of the tax rate box
    QString costMethod; // one of CostMethodNames()
    std::vector<ParamSwitch> switches; // ID and value1 are used; SM1 is ignored
};

// Reads parameters 8 and 21 and the switch rows.
ParamSettings LoadParamSettings(Tdm& db);

// Writes the tax rate (parameter 21), the costing method (parameter 8) and each switch, in that
// order, in one transaction through TSYS_XTCS. Refuses, before anything is written, a tax rate
// that is not a number from 0 to 100 (the session context could not start with it), a costing
// method that is not one of CostMethodNames(), and a switch that is not a listed (zt = 1) row.
// The tax rate is stored with two decimals. Raises qmx::Error; nothing is stored then.
void SaveParamSettings(Tdm& db, const ParamSettingsChange& change);

} // namespace qmx
