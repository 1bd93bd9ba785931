# A short run of one fuzz target on its committed corpus, as a test of the fuzz build:
#   cmake -DFUZZER=<program> -DCORPUS=<folder> -DWORK=<scratch folder> -DRUNS=<n>
#         -DSECONDS=<n> [-DDICT=<file>] [-DOPTIONS=<file>] -P RunSmoke.cmake
# libFuzzer reads every corpus file, then mutates them for RUNS inputs (SECONDS at most).
# What it finds goes to the scratch folder, made empty first; the corpus is only read.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/new")
set(args -runs=${RUNS} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
         -artifact_prefix=${WORK}/)
if(DICT)
  list(APPEND args -dict=${DICT})
endif()
if(OPTIONS)
  file(READ "${OPTIONS}" more)
  separate_arguments(more UNIX_COMMAND "${more}")
  list(APPEND args ${more})
endif()
execute_process(COMMAND "${FUZZER}" ${args} "${WORK}/new" "${CORPUS}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${rc}); the failing input is in ${WORK}")
endif()
