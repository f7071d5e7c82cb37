// Right checks of the logged-in operator.
#include "app/rights.h"
#include "platform/prompter.h"

namespace qmx {

QString NoRightText() { return QStringLiteral("无此权限"); }
QString NoRightTextLoud() { return QStringLiteral("无此权限!!!"); }

int CzyLevel(Level l) { return hasGCzy() ? g_czy().level(l) : 0; }
bool CzyHas(SingleRight r) { return hasGCzy() && g_czy().has(r); }
bool CzyIsAdmin() { return hasGCzy() && g_czy().isAdmin(); }

bool Allowed(const RightCheck& check) {
    switch (check.kind) {
    case RightCheck::Kind::None: return true;
    case RightCheck::Kind::Level: return CzyLevel(Level(check.which)) > 0;
    case RightCheck::Kind::Single: return CzyHas(SingleRight(check.which));
    case RightCheck::Kind::Admin: return CzyIsAdmin();
    }
    return false;
}

bool CheckRight(const RightCheck& check) {
    if (Allowed(check)) return true;
    prompter().message(check.loud ? NoRightTextLoud() : NoRightText(), QStringLiteral("提示"));
    return false;
}

} // namespace qmx
