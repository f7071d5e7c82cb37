// Right checks (权限) of the logged-in operator, for menus, buttons and windows.
#pragma once
#include "app/session.h"

namespace qmx {

// What an entry requires before it opens anything. A table of actions holds one per row:
//   RightCheck::level(Level::Goods), RightCheck::single(SingleRight::xshzb).emphatic(),
//   RightCheck::admin(), RightCheck::none(). A window's changes at level 1 need
//   RightCheck::modify(Level::...).
struct RightCheck {
    enum class Kind { None, Level, Modify, Single, Admin };
    Kind kind = Kind::None;
    int which = 0;          // Level or SingleRight as int
    bool loud = false;      // refuses with "无此权限!!!" instead of "无此权限"

    static constexpr RightCheck none() { return {}; }
    static constexpr RightCheck level(Level l) { return {Kind::Level, int(l), false}; }
    static constexpr RightCheck modify(Level l) { return {Kind::Modify, int(l), false}; }
    static constexpr RightCheck single(SingleRight r) { return {Kind::Single, int(r), false}; }
    static constexpr RightCheck admin() { return {Kind::Admin, 0, false}; }
    constexpr RightCheck emphatic() const { return {kind, which, true}; }
};

// True when the session's operator passes the check (level above 0, level 2 for modify,
// single right on, administrator).
bool Allowed(const Session& s, const RightCheck& check);
// Allowed(); when refused shows "无此权限" (or "无此权限!!!") with caption "提示" and returns false.
bool CheckRight(const Session& s, const RightCheck& check);

// The refusal texts.
QString NoRightText();       // "无此权限"
QString NoRightTextLoud();   // "无此权限!!!"

} // namespace qmx
