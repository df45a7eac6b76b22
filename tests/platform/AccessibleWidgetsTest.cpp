// The stand-ins as a screen reader reads them: the announcer, whose texts
// said together must all be there when the reader comes to their events,
// and the time gauge, which says that it is the time.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QStringList>
#include <QWidget>

#include "platform/widgets/AccessibleWidgets.h"
#include "platform/widgets/TGauge.h"

namespace {

class AccessibleWidgets : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InstallAccessibleWidgets(); }
};

TEST_F(AccessibleWidgets, TextsSaidTogetherAreAllThereToBeRead)
{
    QWidget Window;
    auto* Announcer = new TAnnouncer(&Window);
    const QStringList Texts{QStringLiteral("chain 2"), QStringLiteral("4 animals removed, 80 points"),
                            QStringLiteral("level 1 cleared")};
    for (const QString& Text : Texts)
        Announcer->Say(Text);
    QAccessibleInterface* Voices = QAccessible::queryAccessibleInterface(Announcer);
    ASSERT_NE(Voices, nullptr);
    QStringList Readable;
    for (int Index = 0; Index < Voices->childCount(); ++Index) {
        EXPECT_EQ(Voices->child(Index)->role(), QAccessible::Notification);
        Readable << Voices->child(Index)->text(QAccessible::Name);
    }
    for (const QString& Text : Texts)
        EXPECT_TRUE(Readable.contains(Text)) << Text.toStdString();
}

TEST_F(AccessibleWidgets, TheGaugeSaysItIsTheTimeLeft)
{
    TGauge Gauge;
    Gauge.SetMaxValue(60000);
    Gauge.SetProgress(30000);
    QAccessibleInterface* Read = QAccessible::queryAccessibleInterface(&Gauge);
    ASSERT_NE(Read, nullptr);
    EXPECT_EQ(Read->role(), QAccessible::ProgressBar);
    EXPECT_EQ(Read->text(QAccessible::Value), QStringLiteral("time left 50 %"));
    EXPECT_EQ(Read->text(QAccessible::Description), QStringLiteral("time left"));
}

} // namespace
