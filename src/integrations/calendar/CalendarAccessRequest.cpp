/*
 * Carries an access request along one of three routes; only the asking route marks the service as
 * requesting.
 */
#include "integrations/calendar/CalendarAccessRequest.h"

#include "platform/Workspace.h"

#include <QPointer>
#include <QUrl>

namespace morvick {

void CalendarAccessRequest::run(Route route) const
{
    switch (route) {
    case Route::privacySettings:
        if (workspace)
            workspace->openURLs({QUrl(privacyPage)}, QString(), OpenConfiguration{}, owner, [](const auto&) {});
        return;
    case Route::restricted:
        setErrorMessage(restrictedMessage);
        return;
    case Route::ask: break;
    }
    if (activateProgram)
        activateProgram();
    setRequesting(true);
    QPointer<QObject> guard(owner);
    // The lambda copies the callbacks because the answer may come after this struct is gone. The
    // flag is raised first, so even an immediate answer can lower it.
    ask(owner, [guard, setRequesting = setRequesting, setErrorMessage = setErrorMessage,
                   answered = answered](Result<bool> answer) {
        if (!guard)
            return;
        if (!answer) {
            setErrorMessage(answer.error().message);
            setRequesting(false);
            return;
        }
        // Refusal by the user is an answer, not an error, and takes this path too.
        answered(*answer, [guard, setRequesting] {
            if (guard)
                setRequesting(false);
        });
    });
}

} // namespace morvick
