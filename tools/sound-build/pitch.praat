# Prints "time Hz" for each voiced frame of a sound file (autocorrelation pitch, range floor..ceiling).
form Pitch
  sentence file
  real floor 75
  real ceiling 250
endform
s = Read from file: file$
p = To Pitch (ac): 0.01, floor, 15, "no", 0.03, 0.3, 0.01, 0.35, 0.14, ceiling
n = Get number of frames
for i to n
  t = Get time from frame number: i
  f = Get value in frame: i, "Hertz"
  if f <> undefined
    appendInfoLine: fixed$(t, 3), " ", fixed$(f, 1)
  endif
endfor
