#pragma once

#include "platform/ScriptHost.h"
#include "platform/sim/SimScriptWorld.h"

namespace morvick {

// Runs scripts against the simulated applications. Compiling checks the
// script's shape (closed strings and comments, balanced blocks) and finds the
// application it addresses; executing asks that application in the world.
// Faults: "script.compile", "script.execute".
class SimScriptHost final : public ScriptHost {
public:
    explicit SimScriptHost(SimScriptWorld& world);
    ~SimScriptHost() override;

    Result<CompiledScript> compile(const QString& source) override;
    Result<ScriptDescriptor> execute(const CompiledScript& script) override;

    // The shape check and target search on their own: the first application the
    // script names, or a syntax error.
    static Result<ScriptTarget> analyse(const QString& source);

private:
    SimScriptWorld& m_world;
};

} // namespace morvick
