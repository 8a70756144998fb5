#pragma once
// This computer's network name, as the display devices address it.

#include <QString>

#include <optional>

// The canonical name the name service gives for the host name, else the
// host's first address in dotted form, else the plain host name. Looked up
// once per process.
void GetLocalHostName(QString& name);

// Starts the lookup on a thread of its own, so that the first call above
// finds it done; a program calls it early in its start. A lookup that hangs
// on the name service holds up only that first call, never the exit.
void PrefetchLocalHostName();

// Replaces the lookup with a fixed name (tests); nullopt looks up again.
void SetLocalHostNameOverride(std::optional<QString> name);
