// Case variants: every spelling that case-insensitive matching takes as the same text.
#include "platform/text.h"

using namespace qmx;

TEST(CaseVariants, EverySpellingWithTheSameFolding) {
    struct Case { QString text; int limit; QStringList expected; };
    const Case cases[] = {
        {"轴承", 16, {"轴承"}},                          // no case: the text alone
        {"M4", 16, {"M4", "m4"}},
        {"k", 16, {"k", "K", QString(QChar(0x212A))}}, // the Kelvin sign folds to k as well
        {"σ", 16, {"σ", "Σ", "ς"}},
        {"ab", 4, {"ab", "aB", "Ab", "AB"}},
        {"abc", 4, {}},                                // 8 spellings: over the limit
        {"", 4, {""}},
    };
    for (const Case& c : cases) {
        QStringList got = caseVariants(c.text, c.limit);
        QStringList want = c.expected;
        if (!want.isEmpty()) {
            EXPECT_EQ(got.value(0), c.text);
            std::sort(got.begin(), got.end());
            std::sort(want.begin(), want.end());
        }
        EXPECT_EQ(got, want) << c.text.toStdString();
    }
}
