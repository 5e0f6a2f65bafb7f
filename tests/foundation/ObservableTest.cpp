/*
 * Checks that setters built on Observable::set return true and emit changed only when the new
 * value differs from the stored one.
 */
#include "foundation/Observable.h"

#include <QString>
#include <gtest/gtest.h>

namespace morvick {
namespace {

class Counter : public Observable {
public:
    bool setName(QString name) { return set(m_name, std::move(name)); }
    bool setCount(int count) { return set(m_count, count); }
    const QString& name() const { return m_name; }

private:
    QString m_name;
    int m_count = 0;
};

TEST(Observable, NotifiesOnlyOnRealChange)
{
    Counter counter;
    int notifications = 0;
    QObject::connect(&counter, &Observable::changed, [&] { ++notifications; });

    // Both fields already hold these values, 0 and a null string, so even the first calls are no
    // change.
    EXPECT_FALSE(counter.setCount(0));
    EXPECT_FALSE(counter.setName(QString()));
    EXPECT_EQ(notifications, 0);

    EXPECT_TRUE(counter.setName(QStringLiteral("Mail")));
    EXPECT_FALSE(counter.setName(QStringLiteral("Mail")));
    EXPECT_TRUE(counter.setCount(3));
    EXPECT_FALSE(counter.setCount(3));
    EXPECT_EQ(notifications, 2);
    EXPECT_EQ(counter.name(), QStringLiteral("Mail"));
}

} // namespace
} // namespace morvick
