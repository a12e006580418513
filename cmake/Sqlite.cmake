# SQLite is compiled into the host from the hash-checked amalgamation (see scripts/fetch-sqlite.sh).
execute_process(
    COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/fetch-sqlite.sh ${NOCTAVO_SQLITE_DIR}
    RESULT_VARIABLE sqlite_fetch_result)
if(NOT sqlite_fetch_result EQUAL 0)
    message(FATAL_ERROR "Could not fetch the SQLite amalgamation")
endif()

add_library(sqlite3_static STATIC ${NOCTAVO_SQLITE_DIR}/sqlite3.c)
target_include_directories(sqlite3_static SYSTEM PUBLIC ${NOCTAVO_SQLITE_DIR})
target_compile_definitions(sqlite3_static
    PUBLIC
        SQLITE_ENABLE_FTS5
        SQLITE_THREADSAFE=1
        SQLITE_OMIT_LOAD_EXTENSION
        SQLITE_DQS=0
        SQLITE_DEFAULT_MEMSTATUS=0
        SQLITE_USE_URI=0)
set_target_properties(sqlite3_static PROPERTIES POSITION_INDEPENDENT_CODE ON)
# The amalgamation is third-party code: our warning set is not its contract.
target_compile_options(sqlite3_static PRIVATE -w -O2)
find_package(Threads REQUIRED)
target_link_libraries(sqlite3_static PUBLIC Threads::Threads ${CMAKE_DL_LIBS} m)
