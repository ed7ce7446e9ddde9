# Read by CTest in the thread-sanitized tree after the discovered tests of a folder: run-time
# options of single tests. Names of tests that a folder does not hold are ignored.

# Counts the process's threads before and after; the sanitizer starts a thread of its own with the
# first thread the test makes.
set_tests_properties(MediaDecodedFrameBroker.AFileLeasedAgainOpensNoFileWhileUnchangedAndHoldsNoThreadMeanwhile
  PROPERTIES DISABLED TRUE)
