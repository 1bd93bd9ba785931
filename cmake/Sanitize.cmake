# PARVENZA_SANITIZE builds every target of the project with AddressSanitizer (leaks
# included) and UndefinedBehaviorSanitizer; undefined behaviour stops the program at its
# first report. Qt and the system libraries are not instrumented. scripts/test --sanitize
# builds this way into build-sanitize/ and runs the suite.
option(PARVENZA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(PARVENZA_SANITIZE)
  set(parvenza_undefined undefined)
  # GCC leaves float-to-integer conversions out of "undefined": ask for them by name, since
  # converting a value out of the integer's range is as undefined as a signed overflow.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    string(APPEND parvenza_undefined ",float-cast-overflow")
  endif()
  add_compile_options(-fsanitize=address,${parvenza_undefined} -fno-omit-frame-pointer
                      -fno-sanitize-recover=${parvenza_undefined})
  add_link_options(-fsanitize=address,${parvenza_undefined})
endif()
