# Compiles a file that includes a header its library may use, then one it must not see, with the
# library's own include folders and definitions. Passes only when the second header is not found.
#   cmake -DCOMPILER=... -DINCLUDES=a|b -DDEFINES=X|Y -DALLOWED=h -DFORBIDDEN=h -DPROBE=file -P this
string(REPLACE "|" ";" includes "${INCLUDES}")
string(REPLACE "|" ";" defines "${DEFINES}")
list(TRANSFORM includes PREPEND -I)
list(TRANSFORM defines PREPEND -D)
file(WRITE "${PROBE}" "#include \"${ALLOWED}\"\n#include \"${FORBIDDEN}\"\n")
execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only ${includes} ${defines} ${PROBE}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
string(REPLACE "." "\\." forbidden "${FORBIDDEN}")
if(status EQUAL 0)
  message(FATAL_ERROR "${FORBIDDEN} compiled where it must not be seen")
elseif(NOT output MATCHES "${forbidden}: No such file or directory|'${forbidden}' file not found")
  message(FATAL_ERROR "The probe failed for another reason than the missing ${FORBIDDEN}:\n${output}")
endif()
message(STATUS "${FORBIDDEN} is out of sight, as it should be")
