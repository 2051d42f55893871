// Qt's own texts in Russian where the system's language is Russian (LANG=ru_RU.UTF-8
// before Qt starts), from Qt's translations folder, Debian's qt6-translations-l10n.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QPushButton>

#include <cstdlib>

#include "app/uzeffor_russ_form.h"
#include "page_render.h"

TEST(WindowInRussian, QtsOwnTextsAreTranslated)
{
    setenv("LC_ALL", "ru_RU.UTF-8", 1);
    setenv("LANG", "ru_RU.UTF-8", 1);
    setenv("LANGUAGE", "ru", 1);
    EnsureApplication<QApplication>();
    ASSERT_EQ(QLocale::system().language(), QLocale::Russian);
    const QString Catalogue = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm");
    if (!QFileInfo::exists(Catalogue))
        GTEST_SKIP() << Catalogue.toStdString() << " is missing (qt6-translations-l10n)";
    InstallQtTranslations(*QCoreApplication::instance());
    // A dialog's buttons, as the error box and the file dialog show them.
    QDialogButtonBox Buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(Buttons.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Отмена"));
}
