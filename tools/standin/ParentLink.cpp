/*
 * Ties process lifetimes through Linux's parent-death signal.
 */
#include "ParentLink.h"

#include <sys/prctl.h>
#include <unistd.h>

bool endWithParent(int signal)
{
    const pid_t parent = getppid();
    // A parent gone before prctl sends no signal.
    return prctl(PR_SET_PDEATHSIG, signal) == 0 && getppid() == parent;
}
