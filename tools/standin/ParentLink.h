#pragma once

// Ties this process to the one that started it: `signal` arrives when the parent ends, also when it
// is killed. Answers false when the tie cannot be made or the parent ended while it was made. Makes
// only async-signal-safe calls, so a child may call it straight after fork.
bool endWithParent(int signal);
