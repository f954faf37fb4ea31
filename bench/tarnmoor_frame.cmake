# Tarnmoor end to end: the real window under a display takes in a burst of slot revertives from
# the simulated control system. Built, never run by the tests (it needs a display).
if(TARGET tarnmoor_frame AND TARGET qvcore_event_pump)
  add_executable(tarnmoor_frame_bench ${CMAKE_CURRENT_LIST_DIR}/tarnmoor/frame_burst_bench.cpp)
  target_link_libraries(tarnmoor_frame_bench PRIVATE tarnmoor_frame qvcore_event_pump benchmark::benchmark)
  target_compile_definitions(tarnmoor_frame_bench PRIVATE
    TARNMOOR_SAMPLE_SITE="${PROJECT_SOURCE_DIR}/sites/tarnmoor")
endif()
