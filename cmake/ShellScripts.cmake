# Whether FILE is a shell script: its first line starts a shell, or, for a
# file that is only sourced, names its shell in a shellcheck directive.
# Sets RESULT to TRUE or FALSE; with COMMANDS_ONLY, sourced files are not
# counted.
function(orvanthe_is_shell_script file result)
    cmake_parse_arguments(PARSE_ARGV 2 arg "COMMANDS_ONLY" "" "")
    file(STRINGS ${file} first_line LIMIT_COUNT 1)
    set(is_script FALSE)
    if(first_line MATCHES "^#!.*[/ ](ba|da)?sh( |$)")
        set(is_script TRUE)
    elseif(NOT arg_COMMANDS_ONLY AND first_line MATCHES "^# shellcheck shell=")
        set(is_script TRUE)
    endif()
    set(${result} ${is_script} PARENT_SCOPE)
endfunction()
