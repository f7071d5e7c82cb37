// The session value (会话): what a core flow needs of the running program, passed explicitly
// instead of read from process-wide objects.
#pragma once
#include "app/kh_yhyinfo.h"
#include <QString>

namespace qmx {

class Tdm;
class TKORTOOL;
class tdblink;

struct Session {
    Tdm& db;
    TKORTOOL& tool;            // statements, messages and the server date on db
    const tdblink& params;     // the company's parameters (SYS_XTCS)
    const Tkh_yhyinfo* czy = nullptr; // the logged-in operator; none before login

    // Rights of the logged-in operator; nobody logged in has none.
    int level(Level l) const { return czy ? czy->level(l) : 0; }
    bool has(SingleRight r) const { return czy && czy->has(r); }
    bool isAdmin() const { return czy && czy->isAdmin(); }
    // kh_xm of the logged-in operator; empty before login.
    QString operatorName() const { return czy ? czy->kh_xm.get() : QString(); }
};

} // namespace qmx
