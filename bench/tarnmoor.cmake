# Tarnmoor: a burst of slot revertives applied to the network model, with the button plan
# recomputed after each, as the window does.
if(TARGET tarnmoor_core)
  kelm_add_benchmark(NAME tarnmoor_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tarnmoor/revertive_burst_bench.cpp
    LIBS tarnmoor_core)
endif()
