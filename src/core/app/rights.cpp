// Right checks of the logged-in operator.
#include "app/rights.h"
#include "platform/prompter.h"

namespace qmx {

QString NoRightText() { return QStringLiteral("无此权限"); }
QString NoRightTextLoud() { return QStringLiteral("无此权限!!!"); }

// With nobody logged in the session reports level 0 and no rights, so only Kind::None passes. A
// level of 1 opens an entry but fails its Modify check.
bool Allowed(const Session& s, const RightCheck& check) {
    switch (check.kind) {
    case RightCheck::Kind::None: return true;
    case RightCheck::Kind::Level: return s.level(Level(check.which)) > 0;
    case RightCheck::Kind::Modify: return s.level(Level(check.which)) >= 2;
    case RightCheck::Kind::Single: return s.has(SingleRight(check.which));
    case RightCheck::Kind::Admin: return s.isAdmin();
    }
    // Reached only when kind holds a value outside the enumeration, which is refused.
    return false;
}

bool CheckRight(const Session& s, const RightCheck& check) {
    if (Allowed(s, check)) return true;
    prompter().message(check.loud ? NoRightTextLoud() : NoRightText(), QStringLiteral("提示"));
    return false;
}

} // namespace qmx
