# Start-up of pellora-cli: the built program run as a process against the simulated mouse.
pellora_add_benchmark(bench_cli_startup SOURCES ${CMAKE_CURRENT_LIST_DIR}/cli_startup_bench.cpp
  LIBS pellora_base)
add_dependencies(bench_cli_startup pellora-cli pellora_data)
target_compile_definitions(bench_cli_startup PRIVATE
  PELLORA_CLI_PATH="$<TARGET_FILE:pellora-cli>"
  PELLORA_BENCH_APP_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
