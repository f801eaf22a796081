# Installs the build into a fresh prefix as "cmake --install" does, then checks the tree, the
# desktop entry (desktop-file-validate) and the log's MIME type (xdg-mime, and gio where it is
# installed, and Qt's database) with the desktop's own tools: a lap-timer log is claimed, another
# *.log.txt is not.
# Last, the installed program's first start creates the user's folder with the sample recording.
cmake_minimum_required(VERSION 3.25)
set(root ${WORK}/install_tree)
file(REMOVE_RECURSE ${root})
file(MAKE_DIRECTORY ${root}/home ${root}/data-home)
set(prefix ${root}/usr)

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${out}${err}")
endif()

foreach(path bin/tarvane bin/tarvane-cli bin/tarvane-cli-draw share/applications/tarvane.desktop share/mime/packages/tarvane.xml
             share/icons/hicolor/scalable/apps/tarvane.svg share/tarvane/samples/tianma1.log.txt
             share/tarvane/samples/tianma1.resultat.txt share/tarvane/samples/LICENSE-tianma.txt)
  if(NOT EXISTS ${prefix}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
# Each PNG icon is a PNG picture of its size (the width and height of its IHDR header).
foreach(side 16 22 24 32 48 64 128 256)
  set(png ${prefix}/share/icons/hicolor/${side}x${side}/apps/tarvane.png)
  file(READ ${png} head LIMIT 24 HEX)
  math(EXPR width_hex "${side}" OUTPUT_FORMAT HEXADECIMAL)
  string(SUBSTRING "${width_hex}" 2 -1 width_hex)
  string(LENGTH "${width_hex}" digits)
  math(EXPR pad "8 - ${digits}")
  string(REPEAT "0" ${pad} zeros)
  set(size "${zeros}${width_hex}${zeros}${width_hex}")
  if(NOT head MATCHES "^89504e470d0a1a0a0000000d49484452${size}$")
    message(FATAL_ERROR "${png}: not a ${side}x${side} PNG (${head})")
  endif()
endforeach()
file(READ ${prefix}/share/icons/hicolor/scalable/apps/tarvane.svg svg)
if(NOT svg MATCHES "^<\\?xml[^\n]*\n<svg xmlns=\"http://www.w3.org/2000/svg\"")
  message(FATAL_ERROR "tarvane.svg is not an SVG document: ${svg}")
endif()

execute_process(COMMAND desktop-file-validate ${prefix}/share/applications/tarvane.desktop
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate: ${out}${err}")
endif()
file(READ ${prefix}/share/applications/tarvane.desktop entry)
foreach(line "Name=Tarvane" "Exec=tarvane %f" "Icon=tarvane" "MimeType=application/x-tarvane-log;"
             "Comment=Analyse des enregistrements")
  string(FIND "${entry}" "\n${line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "desktop entry without «${line}»")
  endif()
endforeach()

# The install ran update-mime-database over the prefix; the desktop sees the prefix first.
if(NOT EXISTS ${prefix}/share/mime/mime.cache)
  message(FATAL_ERROR "the MIME database of ${prefix} was not updated")
endif()
set(desktop_env ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=XDG_CURRENT_DESKTOP
    --unset=KDE_FULL_SESSION --unset=GNOME_DESKTOP_SESSION_ID --unset=DESKTOP_SESSION
    HOME=${root}/home XDG_DATA_HOME=${root}/data-home XDG_DATA_DIRS=${prefix}/share:/usr/share)

file(MAKE_DIRECTORY ${root}/files)
file(COPY_FILE ${prefix}/share/tarvane/samples/tianma1.log.txt ${root}/files/tianma1.log.txt)
file(GLOB real_logs ${DATA}/*.log.txt)
file(WRITE ${root}/files/serveur.log.txt "2026-12-13 02:00:00 INFO démarrage du serveur\nligne 2\n")
set(cases ${root}/files/tianma1.log.txt application/x-tarvane-log ${root}/files/serveur.log.txt text/x-log)
foreach(log ${real_logs})
  list(APPEND cases ${log} application/x-tarvane-log)
endforeach()
# Recordings of other loggers, told by their content where the name says nothing of them.
file(COPY_FILE ${DATA}/../import/tianma1.csv ${root}/files/tianma1.csv)
file(WRITE ${root}/files/table.csv "a,b\n1,2\n")
file(WRITE ${root}/files/receiver.nmea "$GPRMC,101500.00,A,4547.8800,N,00812.3000,E,54.0,270.5,150624,,,A*64\r\n")
file(WRITE ${root}/files/track.gpx "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\"><trk/></gpx>\n")
list(APPEND cases ${DATA}/../import/roadamerica.vbo application/x-vbo ${DATA}/../import/grattan.vbo application/x-vbo
     ${root}/files/tianma1.csv application/x-lap-session-csv ${root}/files/table.csv text/csv
     ${root}/files/receiver.nmea application/x-nmea
     ${root}/files/track.gpx application/gpx+xml)

find_program(GIO gio)
while(cases)
  list(POP_FRONT cases file expected)
  execute_process(COMMAND ${desktop_env} xdg-mime query filetype ${file}
                  RESULT_VARIABLE status OUTPUT_VARIABLE type ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0 OR NOT type STREQUAL expected)
    message(FATAL_ERROR "xdg-mime query filetype ${file}: «${type}» (${status} ${err}), expected ${expected}")
  endif()
  execute_process(COMMAND ${desktop_env} ${QT_MIME} ${file} OUTPUT_VARIABLE qt_type ERROR_VARIABLE err)
  if(NOT qt_type STREQUAL "${file} ${expected}\n")
    message(FATAL_ERROR "Qt's MIME database: ${qt_type}${err}, expected ${expected}")
  endif()
  if(GIO)
    execute_process(COMMAND ${desktop_env} ${GIO} info -a standard::content-type ${file}
                    RESULT_VARIABLE status OUTPUT_VARIABLE info ERROR_VARIABLE err)
    string(REPLACE "+" "\\+" pattern "${expected}") # application/gpx+xml
    if(NOT status EQUAL 0 OR NOT info MATCHES "standard::content-type: ${pattern}\n")
      message(FATAL_ERROR "gio info ${file}: ${info}${err}, expected ${expected}")
    endif()
  endif()
endwhile()
execute_process(COMMAND ${desktop_env} xdg-mime query default application/x-tarvane-log
                OUTPUT_VARIABLE app OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT app STREQUAL "tarvane.desktop")
  message(FATAL_ERROR "xdg-mime query default application/x-tarvane-log: «${app}»")
endif()

# First start of the installed program, on the offscreen platform: the user's folder appears
# with the sample recording. The program waits for its user; it is ended after a while.
execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${root}/home XDG_CONFIG_HOME=${root}/home/.config
                        QT_QPA_PLATFORM=offscreen ${prefix}/bin/tarvane
                TIMEOUT 15 RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
foreach(name tianma1.log.txt tianma1.resultat.txt tianma1.ini)
  set(copy ${root}/home/Documents/Tarvane/${name})
  if(NOT EXISTS ${copy})
    message(FATAL_ERROR "first start (${status}): no ${copy}")
  endif()
  file(SHA256 ${copy} copied)
  file(SHA256 ${prefix}/share/tarvane/samples/${name} shipped)
  if(NOT copied STREQUAL shipped)
    message(FATAL_ERROR "${copy} differs from the shipped sample")
  endif()
endforeach()
