# Read by CTest in the sanitized tree after the discovered tests of a folder: run-time options of
# single tests. Names of tests that a folder does not hold are ignored.

# swh-lv2 plug-ins leak in their own instantiate and are unloaded before the leak check, so their
# frames cannot be named at exit; unwinding at each allocation lets lsan.supp name lilv's call
# into the plug-in instead. Slow, so for this test alone.
set_tests_properties(OfflineRenderer.RendersThroughInstalledSystemPlugins PROPERTIES
  ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::fast_unwind_on_malloc=0")
