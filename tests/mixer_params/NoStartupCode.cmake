# Fails when the library LIB holds a static initialiser (code that would run before main).
execute_process(COMMAND ${NM} ${LIB} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIB}")
endif()
string(REGEX MATCHALL "_GLOBAL__sub_I[A-Za-z0-9_.]*" initialisers "${symbols}")
if(initialisers)
  message(FATAL_ERROR "static initialisers in ${LIB}: ${initialisers}")
endif()
