#pragma once

#include <QCoreApplication>
#include <QString>
#include <expected>
#include <utility>

namespace morvick {

// A failure as the rest of the program sees it: which area, which code, and a
// short sentence a user can act on.
struct Error {
    QString domain;
    int code = 0;
    QString message;

    // The one error that means "nobody wants this result any more": superseded
    // requests, a desktop that went inactive, an owner that went away.
    static constexpr const char* cancellationDomain = "Morvick.Cancelled";
    static Error cancelled() { return cancelled(QCoreApplication::translate("Error", "The operation was cancelled.")); }
    static Error cancelled(QString message)
    {
        return Error{QString::fromLatin1(cancellationDomain), -128, std::move(message)};
    }
    bool isCancellation() const { return domain == QLatin1String(cancellationDomain); }

    bool operator==(const Error&) const = default;
};

template <class T>
using Result = std::expected<T, Error>;
using Status = std::expected<void, Error>;

inline std::unexpected<Error> fail(QString domain, int code, QString message)
{
    return std::unexpected<Error>(Error{std::move(domain), code, std::move(message)});
}
inline std::unexpected<Error> fail(Error error) { return std::unexpected<Error>(std::move(error)); }

} // namespace morvick
