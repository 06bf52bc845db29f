pellora_add_benchmark(bench_shell SOURCES ${CMAKE_CURRENT_LIST_DIR}/shell_bench.cpp
  LIBS pellora_ui)
add_dependencies(bench_shell pellora_data)
target_compile_definitions(bench_shell PRIVATE
  PELLORA_BENCH_APP_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
