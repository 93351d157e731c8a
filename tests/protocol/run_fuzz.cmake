# Builds the fuzz target of the protocol decoders with clang++ and runs it for a bounded time.
# Called by CTest as: cmake -DCLANGXX=... -DSOURCE_DIR=... -DSOURCES=a;b -DBINARY=... -DRUN_ARGS=a;b
# [-DLIBS=a;b] -P
execute_process(
  COMMAND ${CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined
          -fno-sanitize-recover=undefined -I${SOURCE_DIR} ${SOURCES} ${LIBS} -o ${BINARY}
  RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "building the fuzz target failed")
endif()
execute_process(COMMAND ${BINARY} ${RUN_ARGS} RESULT_VARIABLE ran)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "the fuzz target found a fault (exit ${ran})")
endif()
