; Asks for something the engine does not provide, chosen by the first
; character of the command tail: 1 a graphics mode, 2 protected mode,
; 3 INT 21h function 4Bh (starting a program), 4 an unknown instruction,
; 5 a halt with interrupts off.
; It opens NOTE.TXT and writes to it first, and never closes it.
org 100h
  mov ah, 3Ch
  xor cx, cx
  mov dx, note
  int 21h
  mov bx, ax
  mov ah, 40h
  mov cx, 4
  mov dx, note_text
  int 21h
  mov al, [82h]
  cmp al, '1'
  je graphics
  cmp al, '2'
  je protected
  cmp al, '3'
  je exec
  cmp al, '5'
  je halt
  db 0Fh, 0FFh
graphics:
  mov ax, 0013h
  int 10h
  jmp done
protected:
  cpu 386
  mov eax, cr0
  or al, 1
  mov cr0, eax
  jmp done
exec:
  mov ax, 4B00h
  int 21h
halt:
  cli
  hlt
done:
  mov ax, 4C00h
  int 21h
note db 'NOTE.TXT', 0
note_text db 'kept'
