# Read by CTest in the thread-sanitized tree after the discovered tests of a folder: run-time
# options of single tests. Names of tests that a folder does not hold are ignored.

# Qt starts a process with a clone that shares the starting thread's memory until it executes the
# program, outside the sanitizer's sight; the child's calls then run on that thread's sanitizer
# state, and the thread's later hand-overs go unseen. This test joins such a thread and then frees
# what it read, which the sanitizer reports though the join orders it.
set_tests_properties(PluginJobs.AStopKillsAWorkerThatIgnoresTerminate PROPERTIES DISABLED TRUE)

# These count the process's threads before and after; the sanitizer starts a thread of its own
# with the first thread a test makes. (Starting it before the tests would make every later fork
# one of a multi-threaded process, which the sanitizer refuses in a child that starts threads.)
set_tests_properties(MediaDecodedFrameBroker.AFileLeasedAgainOpensNoFileWhileUnchangedAndHoldsNoThreadMeanwhile
                     MediaPreviewSharing.StoppingReplacingOrDestroyingThePlayersLeavesNoThreadAndNoFrame
  PROPERTIES DISABLED TRUE)
