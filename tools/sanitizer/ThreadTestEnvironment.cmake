# Read by CTest in the thread-sanitized tree after the discovered tests of a folder: run-time
# options of single tests. Names of tests that a folder does not hold are ignored.

# QProcess starts a program from a clone that shares the parent's memory until it executes it,
# outside the sanitizer's sight; the child's calls then change the starting thread's sanitizer
# state, whose later locks and joins go unseen. These tests start a process (the stubborn worker,
# ffmpeg for their footage) on a thread whose hand-overs they then rely on, and are reported
# though their locks and joins order them.
set_tests_properties(PluginJobs.AStopKillsAWorkerThatIgnoresTerminate
                     VideoSourceColorTest.TenBitRampsExportMonotone
  PROPERTIES DISABLED TRUE)

# This one starts the worker for each of its jobs, within the jobs' time limits; the worker runs
# under the sanitizer too, and at its slowdown the first job ends otherwise than the test reads.
set_tests_properties(PluginJobs.ABundleTheCatalogueCouldNotReadIsLeftOutOfTheJobs PROPERTIES DISABLED TRUE)

# These count the process's threads before and after; the sanitizer starts a thread of its own
# with the first thread a test makes.
set_tests_properties(MediaDecodedFrameBroker.AFileLeasedAgainOpensNoFileOrDecoderWhileUnchangedAndLetsItsThreadsGoAfterItsRest
                     MediaPreviewSharing.StoppingReplacingOrDestroyingThePlayersLeavesNoThreadAndNoFrame
  PROPERTIES DISABLED TRUE)

# Previews played in real time, watched within a fraction of a second: three players must keep up
# with the clock, and a player started half a second before the end must be seen before it gets
# there. Under the sanitizer's slowdown on a loaded machine a player's decoding, or the test's
# polling, falls behind the clock now and then.
set_tests_properties(MediaPreviewPlayer.PlayersStartedAtOneHostTimeShowTheSameFrame
                     MediaPreviewPlayer.AnExplicitItemTimeStartsThere
  PROPERTIES DISABLED TRUE)

# The sanitizer's runtime (GCC 12) now and then fails its own check while it describes a race here,
# on a heap block of the sound output's threads, and ends the program.
set_tests_properties(MediaPreviewPlayer.SoundPlaysOnTheChosenOutputAndMovesWithTheID PROPERTIES DISABLED TRUE)
