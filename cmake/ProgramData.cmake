# Copies the installation data (FROM, dist/) into the program folder in the build folder (TO),
# which the program runs from and the player may use as it is:
#   cmake -D FROM=<dist> -D TO=<folder> -P ProgramData.cmake
# The wheels, languages and help pages are brought up to date. The games (data/) and the
# settings (ravolin.ini) become the player's own once they are there: a shipped one is only
# copied where the folder has none, so a later build never overwrites them.

file(GLOB_RECURSE files RELATIVE "${FROM}" "${FROM}/*")
foreach(file ${files})
  get_filename_component(folder "${TO}/${file}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  if(file STREQUAL "ravolin.ini" OR file MATCHES "^data/")
    if(NOT EXISTS "${TO}/${file}")
      file(COPY_FILE "${FROM}/${file}" "${TO}/${file}")
    endif()
  else()
    file(COPY_FILE "${FROM}/${file}" "${TO}/${file}" ONLY_IF_DIFFERENT)
  endif()
endforeach()
file(MAKE_DIRECTORY "${TO}/wheels")
