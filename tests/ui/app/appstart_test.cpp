// Start-up look: Qt's own texts in Chinese, the icon theme.
#include "app/appstart.h"
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>

using namespace qmx;

namespace {

// Qt's standard buttons and its file dialog speak Chinese once the translations are loaded.
TEST(AppStartTest, QtsOwnTextsAreChinese) {
    QTranslator* t = LoadQtTranslations();
    ASSERT_NE(t, nullptr) << "qtbase_zh_CN.qm missing (package qt6-translations-l10n)";
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Yes | QDialogButtonBox::No |
                             QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Ok)->text(), "确定");
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), "取消");
    EXPECT_TRUE(buttons.button(QDialogButtonBox::Yes)->text().startsWith("是"));
    EXPECT_TRUE(buttons.button(QDialogButtonBox::No)->text().startsWith("否"));
    QFileDialog files(nullptr, "导出EXCEL");
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setAcceptMode(QFileDialog::AcceptSave);
    QStringList labels;
    for (QLabel* l : files.findChildren<QLabel*>()) labels << l->text();
    EXPECT_TRUE(labels.contains("查找范围：") || labels.join("").contains("文件")) << labels.join("|").toStdString();
    delete t;
    EXPECT_EQ(QDialogButtonBox(QDialogButtonBox::Ok).button(QDialogButtonBox::Ok)->text(), "OK");
}

// Without a theme from the platform the icons come from breeze; a desktop's own theme is kept,
// with breeze for the names it lacks.
TEST(AppStartTest, IconThemeIsBreezeWhereThePlatformHasNone) {
    const QString theme = QIcon::themeName(), fallback = QIcon::fallbackThemeName();
    const struct {
        const char* platform;
        const char* used;
    } cases[] = {{"", "breeze"}, {"hicolor", "breeze"}, {"Adwaita", "Adwaita"}};
    for (const auto& c : cases) {
        QIcon::setThemeName(c.platform);
        QIcon::setFallbackThemeName("hicolor");
        UseIconTheme();
        EXPECT_EQ(QIcon::themeName(), c.used) << c.platform;
        EXPECT_EQ(QIcon::fallbackThemeName(), "breeze") << c.platform;
    }
    QIcon::setThemeName(theme);
    QIcon::setFallbackThemeName(fallback);
}

} // namespace
