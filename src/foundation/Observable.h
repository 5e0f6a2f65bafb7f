#pragma once

#include <QObject>
#include <utility>

namespace morvick {

// Observed state lives in plain fields of a subclass; views connect to
// changed() and read what they need. Writers go through set(), which compares
// first, so an equal write wakes nobody.
class Observable : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void changed();

protected:
    template <class T, class U>
    bool set(T& field, U&& value)
    {
        if (field == value)
            return false;
        field = std::forward<U>(value);
        notifyChanged();
        return true;
    }

    // Several fields changed in place as one mutation: callers change them,
    // then notify once.
    void notifyChanged() { emit changed(); }
};

} // namespace morvick
