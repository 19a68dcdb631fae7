; Sounds 1000 Hz through the timer's channel 2 and port 61h until a key
; comes, then turns the speaker off.
org 100h
  mov al, 0B6h
  out 43h, al
  mov ax, 1193
  out 42h, al
  mov al, ah
  out 42h, al
  in al, 61h
  or al, 3
  out 61h, al
  xor ah, ah
  int 16h
  in al, 61h
  and al, 0FCh
  out 61h, al
  mov ax, 4C00h
  int 21h
